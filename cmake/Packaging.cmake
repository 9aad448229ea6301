# Installing the game (`cmake --install`, `make install PREFIX=...`) and its Debian package
# (`make package`): the executable, the whole content folder, a desktop entry, the icon at the
# usual sizes and the licence texts of what it ships.

# The icon is the game's own art: the "app_icon" sprite of content/sprites.json, drawn by the
# game at every size, so each size is painted from the shapes rather than scaled.
set(VOX_ICON_SIZES 16 22 24 32 48 64 128 256)
set(VOX_ICON_ROOT ${CMAKE_BINARY_DIR}/icons)
set(VOX_ICON_FILES)
set(VOX_ICON_ARGS)
foreach(size ${VOX_ICON_SIZES})
  set(dir ${VOX_ICON_ROOT}/hicolor/${size}x${size}/apps)
  file(MAKE_DIRECTORY ${dir})
  list(APPEND VOX_ICON_FILES ${dir}/voxarcade.png)
  list(APPEND VOX_ICON_ARGS --render-sprite app_icon:${size}:${dir}/voxarcade.png)
endforeach()
add_custom_command(OUTPUT ${VOX_ICON_FILES}
  COMMAND voxarcade ${VOX_ICON_ARGS}
  DEPENDS voxarcade ${VOX_CONTENT_DIR}/sprites.json
  COMMENT "Drawing the game's icon"
  VERBATIM)
add_custom_target(icons ALL DEPENDS ${VOX_ICON_FILES})

# Beside each other under one prefix, so the installed tree can be moved as a whole: the game
# looks for ../share/voxarcade/content from its own folder.
install(TARGETS voxarcade RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${VOX_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/voxarcade/content)
install(DIRECTORY ${VOX_ICON_ROOT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${VOX_CONTENT_DIR}/fonts/DejaVu-LICENSE.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The menu entry names the executable where this install puts it (the prefix is known only
# when installing: `--prefix`, or /usr inside the package).
install(CODE "
  set(VOX_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/voxarcade\")
  configure_file(\"${CMAKE_SOURCE_DIR}/packaging/voxarcade.desktop.in\"
                 \"${CMAKE_BINARY_DIR}/install-desktop/voxarcade.desktop\" @ONLY)
  file(INSTALL \"${CMAKE_BINARY_DIR}/install-desktop/voxarcade.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
")

# The Debian package: installed under /usr, its dependencies the runtime packages of the
# libraries the executable links (found by dpkg-shlibdeps: SDL2, SDL2_ttf, SDL2_image, Box2D,
# KissFFT, SQLite and the C++ runtime).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME voxarcade)
set(CPACK_PACKAGE_VENDOR "Vox Arcade")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vox Arcade developers <dev@voxarcade.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual games you play with your voice")
set(CPACK_PACKAGE_DESCRIPTION
  "Four modes steered by the microphone's loudness: hum to walk and shout to jump in the voice \
jumper, run and jump in the voice runner, a one-on-one football match and a tap-to-jump skate \
run, with coins, gems, skins, avatars, a shop, a pass track and records kept on the device.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Only the game: the test programs and benchmarks have no install rules.
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)

# The installed and the packaged game, run as a player's first start goes; and a start with no
# sound device, which must stay quiet but for the game's own line.
add_test(NAME install_runs_moved COMMAND ${CMAKE_SOURCE_DIR}/tests/install/install-test.sh
         ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
add_test(NAME package_deb_runs_unpacked COMMAND ${CMAKE_SOURCE_DIR}/tests/install/package-test.sh
         ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
add_test(NAME quiet_start_without_sound COMMAND ${CMAKE_SOURCE_DIR}/tests/install/quiet-start-test.sh
         $<TARGET_FILE:voxarcade>)
set_tests_properties(install_runs_moved package_deb_runs_unpacked quiet_start_without_sound
                     PROPERTIES TIMEOUT 120)
# A sanitized build keeps the source file of every check in the program, by design: there the
# installed game cannot help naming the source folder, and the test does not ask it not to.
if(VOX_SANITIZE OR VOX_LIBFUZZER)
  set_tests_properties(install_runs_moved PROPERTIES ENVIRONMENT "VOX_SANITIZED_BUILD=1")
endif()
