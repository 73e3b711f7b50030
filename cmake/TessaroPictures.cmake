# tessaro_render_pictures(<Res picture folder> <output variable>)
# Renders the program's pictures from data/pictures (manifest pictures.txt, SVG glyphs in svg/):
# the bars' and tabs' picture files into the program folder (bin/BITMAP/...), Res's bitmaps, icons
# and cursors into <Res picture folder> with "rendered.txt", the resource script part naming them,
# whose path is set in <output variable>.
function(tessaro_render_pictures res_folder out_var)
  if(NOT TARGET picturerender)
    set(src ${CMAKE_SOURCE_DIR}/tools/pictures)
    add_executable(picturerender ${src}/main.cpp ${src}/PictureManifest.cpp ${src}/PictureRenderer.cpp)
    target_link_libraries(picturerender PRIVATE Qt6::Gui Qt6::Svg)
    tessaro_warnings(picturerender)
    set_target_properties(picturerender PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
    # One compiler run for its three sources, as a library's batch: the Qt headers they share are
    # most of the work, and Res waits for the pictures.
    if(TESSARO_UNITY)
      set_target_properties(picturerender PROPERTIES UNITY_BUILD ON)
    endif()
  endif()
  set(pictures ${CMAKE_SOURCE_DIR}/data/pictures)
  file(GLOB glyphs CONFIGURE_DEPENDS ${pictures}/svg/*.svg)
  set(script ${res_folder}/rendered.txt)
  add_custom_command(OUTPUT ${script}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${TESSARO_SANITIZER_ENV}
            $<TARGET_FILE:picturerender> ${pictures}/pictures.txt ${pictures}/svg ${CMAKE_BINARY_DIR}/bin ${res_folder}
    DEPENDS picturerender ${pictures}/pictures.txt ${glyphs}
    COMMENT "Rendering the program's pictures")
  set(${out_var} ${script} PARENT_SCOPE)
endfunction()
