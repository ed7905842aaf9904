# The rooms of src/, bottom up: a room may use (link, include) only the rooms before it. The order is the
# architecture: the platform layers first, then the engine and skeleton, then the game's subsystems, the launch
# code last. Each room is one library, named by its path with "/" as "_" (src/framework/menu: framework_menu).
set(ZORPA_ROOMS
  os shell archive services device
  engine skeleton
  audio data nodes profile game
  framework/menu framework/widgets framework/minigame
  app)

function(zorpa_room_library room out)
  string(REPLACE "/" "_" library ${room})
  set(${out} ${library} PARENT_SCOPE)
endfunction()

# Fails the configuration when a room's library links a room that is not before it.
function(zorpa_check_room_links)
  set(earlier "")
  foreach(room ${ZORPA_ROOMS})
    zorpa_room_library(${room} library)
    get_target_property(links ${library} LINK_LIBRARIES)
    foreach(link ${links})
      foreach(other ${ZORPA_ROOMS})
        zorpa_room_library(${other} other_library)
        if(link STREQUAL other_library AND NOT other_library IN_LIST earlier)
          message(FATAL_ERROR "src/${room} links ${link}, a room that is not before it in ZORPA_ROOMS")
        endif()
      endforeach()
    endforeach()
    list(APPEND earlier ${library})
  endforeach()
endfunction()
