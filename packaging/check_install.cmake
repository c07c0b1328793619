# Installs the build into PREFIX and fails unless the game, its desktop entry and its icon are
# where a desktop looks for them, the entry starts the installed program by name, and the
# installed game finds the installed art pack (when the build baked one).
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/farmgame bin/farmgame-game share/applications/farmgame.desktop
    share/icons/hicolor/scalable/apps/farmgame.svg)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ ${PREFIX}/share/applications/farmgame.desktop entry)
foreach(line "Exec=farmgame" "Icon=farmgame" "Type=Application")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()

if(EXISTS ${BUILD}/farmgame-art.pack)
  set(art_line "sprites read from the art pack")
  if(NOT EXISTS ${PREFIX}/share/farmgame/farmgame-art.pack)
    message(FATAL_ERROR "not installed: share/farmgame/farmgame-art.pack")
  endif()
else()
  set(art_line "no art pack at")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    ${PREFIX}/bin/farmgame --data-dir ${PREFIX}/data --screenshot ${PREFIX}/shot.png --offscreen
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(FIND "${out}" "${art_line}" at)
if(NOT rc EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "the installed game did not log \"${art_line}\" (exit ${rc}):\n${out}")
endif()
file(REMOVE_RECURSE ${PREFIX})
