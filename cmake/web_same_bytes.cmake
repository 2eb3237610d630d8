# Run after the page's script is linked (cmake -P, with SCRIPT, DATA and
# FOLDER set): Emscripten 3.1's file packager writes into the script a
# random id for the data file and the data file's absolute path, so two
# builds of one commit would differ. The id becomes the data's own SHA-256
# (in the id's form) and the path the file's name, which is all the page
# fetches by.
file(READ "${SCRIPT}" text)
file(SHA256 "${DATA}" sum)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" id "${sum}")
string(REGEX REPLACE "\"package_uuid\":\"[0-9a-f-]+\"" "\"package_uuid\":\"${id}\"" text "${text}")
string(REPLACE "${FOLDER}/" "" text "${text}")
file(WRITE "${SCRIPT}" "${text}")
