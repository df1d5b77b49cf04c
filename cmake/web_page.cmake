# The page around the browser's game (src/app/page: the shell, the service worker, the manifest,
# the sign-in's return page) and its home-screen icons, drawn by the game's own art at build time,
# all beside hexspin.js in the build folder: that folder is what a static host serves.
function(hexspin_web_page)
  set(page_dir ${CMAKE_SOURCE_DIR}/src/app/page)
  file(GLOB page_files CONFIGURE_DEPENDS ${page_dir}/*)
  set(outputs)
  foreach(file ${page_files})
    get_filename_component(name ${file} NAME)
    if(name STREQUAL "sw.js")
      continue()  # written below, with the version of the files it keeps
    endif()
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${CMAKE_BINARY_DIR}/${name}
      DEPENDS ${file} COMMENT "page: ${name}")
    list(APPEND outputs ${CMAKE_BINARY_DIR}/${name})
  endforeach()

  # The icon tool runs under node at build time.
  find_program(HEXSPIN_NODE node REQUIRED)
  add_executable(hexspin_page_icons ${CMAKE_SOURCE_DIR}/tools/page_icons/main.cpp)
  set_target_properties(hexspin_page_icons PROPERTIES OUTPUT_NAME hexspin-page-icons)
  target_link_libraries(hexspin_page_icons PRIVATE hexspin_art hexspin_sdl)
  target_link_options(hexspin_page_icons PRIVATE ${hexspin_web_link} -sENVIRONMENT=node -sNODERAWFS=1
    -sEXIT_RUNTIME=1)
  set(icon_dir ${CMAKE_BINARY_DIR}/icons)
  set(icons ${icon_dir}/icon-192.png ${icon_dir}/icon-512.png ${icon_dir}/icon-maskable-512.png)
  add_custom_command(OUTPUT ${icons}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
    COMMAND ${HEXSPIN_NODE} --no-experimental-fetch $<TARGET_FILE:hexspin_page_icons> ${icon_dir}
    DEPENDS hexspin_page_icons COMMENT "page: the home-screen icons")
  # The service worker, with the digest of every file it keeps as their version.
  set(kept ${outputs} ${icons})
  foreach(name hexspin.js hexspin.wasm hexspin.worker.js hexspin.data)
    list(APPEND kept ${CMAKE_BINARY_DIR}/${name})
  endforeach()
  string(REPLACE ";" "|" kept "${kept}")
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${page_dir}/sw.js -DOUTPUT=${CMAKE_BINARY_DIR}/sw.js -DFILES=${kept}
            -P ${CMAKE_SOURCE_DIR}/cmake/page_version.cmake
    DEPENDS ${page_dir}/sw.js ${CMAKE_SOURCE_DIR}/cmake/page_version.cmake ${outputs} ${icons} hexspin
            $<TARGET_FILE:hexspin>
    COMMENT "page: sw.js, with the version of the files it keeps" VERBATIM)
  add_custom_target(hexspin_page ALL DEPENDS ${outputs} ${icons} ${CMAKE_BINARY_DIR}/sw.js)

  # SDL's browser audio wakes its context with the first gesture (autoResumeAudioContext) and
  # calls the game's mixer back through dynCall: both must be in the page's script.
  # Named in a file: a dollar sign does not survive the build's quoting.
  target_link_options(hexspin PRIVATE
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/src/app/page_library_funcs.json")
  set_property(TARGET hexspin APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/page_library_funcs.json)
  # The page asks the game through ccall (page_hook.web.cpp).
  target_link_options(hexspin PRIVATE "-sEXPORTED_RUNTIME_METHODS=[ccall]")
endfunction()
