# Bakes resources/Art/<atlas>/*.svg into bundle/Atlases/<atlas><suffix>.plist + .pvr.ccz at the three densities,
# the splash "Default.png" likewise, and contact sheets of the -hd atlases into <build>/contact_sheets.
# Every output depends on its sources, so only what changed is baked again.
find_program(ZORPA_RSVG_CONVERT rsvg-convert REQUIRED)

set(ZORPA_ATLASES ninjagame ninjagame2 howtoplay layers easyEdges achievements coinsEtc)
set(ZORPA_DENSITY_SUFFIXES "" "-hd" "-ipadhd")
set(ZORPA_DENSITY_ZOOMS 1 2 4)
set(ZORPA_ART_DIR ${CMAKE_SOURCE_DIR}/resources/Art)
set(ZORPA_CONTACT_SHEET_DIR ${CMAKE_BINARY_DIR}/contact_sheets)

# Frames that skeletons draw are kept untrimmed; the packer reads them from the skeleton files.
file(GLOB ZORPA_SKELETON_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/Animations/*.json)
set(untrimmed_arguments)
foreach(skeleton ${ZORPA_SKELETON_FILES})
  list(APPEND untrimmed_arguments --untrimmed-from ${skeleton})
endforeach()

set(baked_outputs)
set(hd_frame_lists)
foreach(atlas ${ZORPA_ATLASES})
  file(GLOB svgs CONFIGURE_DEPENDS ${ZORPA_ART_DIR}/${atlas}/*.svg)
  foreach(index RANGE 2)
    list(GET ZORPA_DENSITY_SUFFIXES ${index} suffix)
    list(GET ZORPA_DENSITY_ZOOMS ${index} zoom)
    set(base ${ZORPA_BUNDLE_DIR}/Atlases/${atlas}${suffix})
    add_custom_command(OUTPUT ${base}.plist ${base}.pvr.ccz
      COMMAND atlas_packer --name ${atlas} --suffix "${suffix}" --zoom ${zoom} --out ${ZORPA_BUNDLE_DIR}/Atlases
              ${untrimmed_arguments} ${svgs}
      DEPENDS atlas_packer ${svgs} ${ZORPA_SKELETON_FILES}
      COMMENT "Baking atlas ${atlas}${suffix}"
      VERBATIM)
    list(APPEND baked_outputs ${base}.plist ${base}.pvr.ccz)
  endforeach()
  list(APPEND hd_frame_lists ${ZORPA_BUNDLE_DIR}/Atlases/${atlas}-hd.plist)
endforeach()

foreach(index RANGE 2)
  list(GET ZORPA_DENSITY_SUFFIXES ${index} suffix)
  list(GET ZORPA_DENSITY_ZOOMS ${index} zoom)
  set(splash ${ZORPA_BUNDLE_DIR}/Default${suffix}.png)
  add_custom_command(OUTPUT ${splash}
    COMMAND ${ZORPA_RSVG_CONVERT} --zoom ${zoom} --format png --output ${splash} ${CMAKE_SOURCE_DIR}/resources/Default.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/resources/Default.svg
    COMMENT "Baking splash Default${suffix}.png"
    VERBATIM)
  list(APPEND baked_outputs ${splash})
endforeach()

add_custom_target(atlases DEPENDS ${baked_outputs})
add_dependencies(bundle_files atlases)

set(contact_sheet_names)
set(contact_sheet_outputs)
foreach(atlas ${ZORPA_ATLASES})
  list(APPEND contact_sheet_names ${atlas}-hd)
  list(APPEND contact_sheet_outputs ${ZORPA_CONTACT_SHEET_DIR}/${atlas}-hd.png)
endforeach()
add_custom_command(OUTPUT ${contact_sheet_outputs}
  COMMAND contact_sheet ${ZORPA_CONTACT_SHEET_DIR} ${ZORPA_BUNDLE_DIR}/Atlases ${contact_sheet_names}
  DEPENDS contact_sheet ${hd_frame_lists} atlases
  COMMENT "Drawing contact sheets of the -hd atlases"
  VERBATIM)
add_custom_target(contact_sheets ALL DEPENDS ${contact_sheet_outputs})
