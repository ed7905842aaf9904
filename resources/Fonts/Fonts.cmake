# Copies the game's fonts from the system's DejaVu fonts (Debian packages fonts-dejavu-core and fonts-dejavu-extra,
# one free licence) into the bundle folder "Fonts", under the names the engine's font table uses, with the fonts'
# licence beside them. Every face is a sans of one family, so all of the game's text reads alike; the tips' face
# is the condensed bold, which keeps long tips from being squeezed.
set(dejavu_dir /usr/share/fonts/truetype/dejavu)
# bundle file name = system font file
set(zorpa_fonts
  "Gomo.ttf=DejaVuSans-Bold.ttf"
  "MarkerFelt.ttf=DejaVuSansCondensed-Bold.ttf"
  "Sans.ttf=DejaVuSans.ttf")
set(font_outputs)
foreach(pair ${zorpa_fonts})
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 bundle_name)
  list(GET pair 1 system_name)
  find_file(font_source_${system_name} ${system_name} PATHS ${dejavu_dir} NO_DEFAULT_PATH REQUIRED)
  set(target ${ZORPA_BUNDLE_DIR}/Fonts/${bundle_name})
  add_custom_command(OUTPUT ${target}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font_source_${system_name}} ${target}
    DEPENDS ${font_source_${system_name}} VERBATIM)
  list(APPEND font_outputs ${target})
endforeach()
find_file(dejavu_licence copyright PATHS /usr/share/doc/fonts-dejavu-core NO_DEFAULT_PATH REQUIRED)
add_custom_command(OUTPUT ${ZORPA_BUNDLE_DIR}/Fonts/LICENSE-DejaVu.txt
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dejavu_licence} ${ZORPA_BUNDLE_DIR}/Fonts/LICENSE-DejaVu.txt
  DEPENDS ${dejavu_licence} VERBATIM)
add_custom_target(fonts DEPENDS ${font_outputs} ${ZORPA_BUNDLE_DIR}/Fonts/LICENSE-DejaVu.txt)
add_dependencies(bundle_files fonts)
