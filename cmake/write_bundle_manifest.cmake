# Writes the baked bundle's manifest, which the game checks before it opens its window: the line "zorpa bundle 1"
# (Bundle::kManifestHeading), then every file of the bundle relative to its root, sorted, one a line. The file
# changes only when its text does. Usage: cmake -DBUNDLE_DIR=<bundle folder> -P write_bundle_manifest.cmake
set(manifest ${BUNDLE_DIR}/manifest.txt)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${BUNDLE_DIR} ${BUNDLE_DIR}/*)
list(REMOVE_ITEM files manifest.txt manifest.txt.new)
list(SORT files)
list(JOIN files "\n" lines)
file(WRITE ${manifest}.new "zorpa bundle 1\n${lines}\n")
file(COPY_FILE ${manifest}.new ${manifest} ONLY_IF_DIFFERENT)
file(REMOVE ${manifest}.new)
