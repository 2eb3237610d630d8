/*
 * The FreeType modules the web build registers: the game draws one
 * TrueType font, antialiased. FreeType's own customisation point
 * (FT_CONFIG_MODULES_H, see its docs/CUSTOMIZE) names this file, so the
 * drivers for other font formats and the other rasterisers are never
 * referenced and the linker leaves them out. The auto-hinter stays: it
 * hints the glyphs of a TrueType font without bytecode, as the desktop's
 * FreeType does, so the text looks the same on both.
 */

FT_USE_MODULE(FT_Module_Class, autofit_module_class)
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)

/* EOF */
