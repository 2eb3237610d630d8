# The browser build, with Emscripten (tools/web/build drives it): the game
# as the script of one page, and the tests that run under node.

set(SKIMWING_WEB_PAGE_DIR "${PROJECT_BINARY_DIR}/page" CACHE PATH
    "Where the page goes: index.html, skimwing.js, skimwing.wasm, skimwing.data")
# Debian's emscripten optimises its output with node scripts that need
# acorn, which Debian's node finds only in Debian's own module folder:
# every link runs with it, whatever the environment of the build.
set(SKIMWING_NODE_PATH /usr/share/nodejs CACHE PATH "Where node finds acorn for emscripten")
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=${SKIMWING_NODE_PATH}")

# The five images and the font, at the paths the game opens, in the
# page's file system (skimwing.data, fetched by skimwing.js at start).
set(SKIMWING_WEB_ASSETS background.png bird.png beerstack1-w100.png beerstack2-w100.png
                        beerstack3-w100.png)

# The page's font holds only the glyphs of the characters the game's two
# lines can show (asset_files.cpp measures the same text): 9 KB of the
# font's 264. FreeType draws them as from the whole font, hinting and all:
# SDL_ttf lays text out with the glyphs' own metrics (the kern table has no
# pair among these characters), so the tables of layout go.
set(SKIMWING_WEB_FONT_TEXT "Game Over - Score: 0123456789")
find_program(SKIMWING_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(SKIMWING_WEB_FONT "${PROJECT_BINARY_DIR}/page-assets/freesansbold.ttf")
add_custom_command(OUTPUT "${SKIMWING_WEB_FONT}"
                   COMMAND ${SKIMWING_DEBIAN_PYTHON} -m fontTools.subset
                           "${PROJECT_SOURCE_DIR}/assets/freesansbold.ttf"
                           "--text=${SKIMWING_WEB_FONT_TEXT}" --layout-features=
                           --drop-tables+=GSUB,GPOS,GDEF,FFTM --notdef-outline
                           --name-IDs=* --name-languages=* "--output-file=${SKIMWING_WEB_FONT}"
                   DEPENDS "${PROJECT_SOURCE_DIR}/assets/freesansbold.ttf"
                   VERBATIM)
add_custom_target(skimwing_web_font DEPENDS "${SKIMWING_WEB_FONT}")

# Links TARGET as the page's script: TARGET.js, TARGET.wasm, TARGET.data,
# into OUTPUT_DIRECTORY, beside the game's own index.html, or beside the
# page given as a third argument, as index.html.
function(skimwing_web_page target output_directory)
  set(preloads "SHELL:--preload-file ${SKIMWING_WEB_FONT}@/assets/freesansbold.ttf")
  foreach(asset IN LISTS SKIMWING_WEB_ASSETS)
    list(APPEND preloads "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets/${asset}@/assets/${asset}")
  endforeach()
  add_dependencies(${target} skimwing_web_font)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${SKIMWING_WEB_FONT}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    # The page shows the game's own start-up message; no stdin prompt.
    -sEXIT_RUNTIME=0
    ${preloads})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${output_directory}")
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} "-DSCRIPT=${output_directory}/${target}.js"
                             "-DDATA=${output_directory}/${target}.data" "-DFOLDER=${output_directory}"
                             -P "${PROJECT_SOURCE_DIR}/cmake/web_same_bytes.cmake"
                     VERBATIM)
  foreach(asset IN LISTS SKIMWING_WEB_ASSETS)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/assets/${asset}")
  endforeach()
  set(page "${PROJECT_SOURCE_DIR}/src/app/web/index.html")
  if(ARGC GREATER 2)
    set(page "${ARGV2}")
  endif()
  add_custom_command(OUTPUT "${output_directory}/index.html"
                     COMMAND ${CMAKE_COMMAND} -E copy "${page}" "${output_directory}/index.html"
                     DEPENDS "${page}"
                     VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS "${output_directory}/index.html")
endfunction()

# Links a test program to run under node, on the same in-memory file system
# the page has. FILES are embedded at their own absolute paths.
function(skimwing_web_node_test target)
  set(embeds)
  foreach(file IN LISTS ARGN)
    list(APPEND embeds "SHELL:--embed-file ${file}@${file}")
  endforeach()
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=node
    -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=1
    ${embeds})
endfunction()
