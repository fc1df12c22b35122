# A desktop install: `cmake --install build --prefix ~/.local`, or any prefix.
# The game and the launcher keep the build folder's layout in lib/tevak2: the
# launcher finds its seed build in "SeedRuntime" beside it, and the game its
# shaders and assets beside itself. bin/ holds links to both and the small
# games; the desktop entry and the icon go where the desktop looks for them.
# The installed launcher names itself the tevak2:// handler on its first start.
set(TEVAK2_INSTALL_HOME lib/tevak2)

if(TARGET tevak2 AND TARGET tevak2-launcher)
  install(TARGETS tevak2 tevak2-launcher RUNTIME DESTINATION ${TEVAK2_INSTALL_HOME})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/shaders ${CMAKE_SOURCE_DIR}/assets DESTINATION ${TEVAK2_INSTALL_HOME})
  # The assets the build made (the voice recordings, the music, the sound fonts, the mob pictures) join the
  # shipped ones.
  if(TARGET tevak2_voices OR TARGET tevak2_music OR TARGET tevak2_soundfonts OR TARGET tevak2_mob_pictures)
    install(DIRECTORY ${TEVAK2_GENERATED_ASSETS}/ DESTINATION ${TEVAK2_INSTALL_HOME}/assets
      FILES_MATCHING PATTERN "*.mp3" PATTERN "*.flac" PATTERN "*.sf2" PATTERN "*.png")
  endif()
  foreach(size IN LISTS TEVAK2_ICON_SIZES)
    install(FILES ${CMAKE_BINARY_DIR}/launcher/tevak2-${size}.png
      DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME tevak2.png)
  endforeach()
  # The prefix is known only when installing (`--prefix`), so the links and the
  # entry, which names the launcher by its full path, are made then.
  install(CODE [[
    set(tevak2_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    file(REAL_PATH "${CMAKE_INSTALL_PREFIX}/lib/tevak2/tevak2-launcher" tevak2_launcher)
    foreach(tevak2_link IN ITEMS "lib/tevak2/SeedRuntime/tevak2=../tevak2" "bin/tevak2=../lib/tevak2/tevak2"
                                 "bin/tevak2-launcher=../lib/tevak2/tevak2-launcher")
      string(REPLACE "=" ";" tevak2_link "${tevak2_link}")
      list(GET tevak2_link 0 tevak2_name)
      list(GET tevak2_link 1 tevak2_target)
      get_filename_component(tevak2_dir "${tevak2_root}/${tevak2_name}" DIRECTORY)
      file(MAKE_DIRECTORY "${tevak2_dir}")
      message(STATUS "Installing: ${tevak2_root}/${tevak2_name} -> ${tevak2_target}")
      file(CREATE_LINK "${tevak2_target}" "${tevak2_root}/${tevak2_name}" SYMBOLIC)
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${tevak2_root}/${tevak2_name}")
    endforeach()
    # The launcher writes the same text when it registers itself (launcher/invites/Invites.cpp),
    # and, like it, takes no path that an Exec key would need escapes for.
    if(tevak2_launcher MATCHES "[\"`$\\%\n\r]")
      message(FATAL_ERROR "The launcher's path cannot go into a desktop entry: ${tevak2_launcher}")
    endif()
    set(tevak2_entry "${tevak2_root}/share/applications/tevak2-launcher.desktop")
    message(STATUS "Installing: ${tevak2_entry}")
    file(WRITE "${tevak2_entry}" "[Desktop Entry]
Type=Application
Name=Tevak2 Launcher
Comment=Installs, updates and starts Tevak2, and opens invite links
Exec=\"${tevak2_launcher}\" %u
Icon=tevak2
Terminal=false
Categories=Game;
MimeType=x-scheme-handler/tevak2;
")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${tevak2_entry}")
  ]])
  if(TEVAK2_BUILD_TESTS)
    add_test(NAME install_into_scratch_prefix COMMAND ${CMAKE_SOURCE_DIR}/scripts/install-check.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(install_into_scratch_prefix PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  endif()
endif()

foreach(tevak2_small_game tevak8 tevak7 tevak6 tevak5)
  if(TARGET ${tevak2_small_game})
    install(TARGETS ${tevak2_small_game} RUNTIME DESTINATION bin)
  endif()
endforeach()
