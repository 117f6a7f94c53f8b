# The encoder folder beside the programs: bin/ffmpeg/ffmpeg is a copy of the system's FFmpeg, a
# real file, so that the encoder process's program path is the one that stopping compares.
if(NOT CMAKE_CROSSCOMPILING)
  find_program(TESSELBROOK_SYSTEM_FFMPEG ffmpeg REQUIRED)
  set(copy ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/ffmpeg/ffmpeg)
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/ffmpeg
    COMMAND ${CMAKE_COMMAND} -E copy ${TESSELBROOK_SYSTEM_FFMPEG} ${copy}
    DEPENDS ${TESSELBROOK_SYSTEM_FFMPEG}
    COMMENT "Copying the system's encoder into bin/ffmpeg")
  add_custom_target(encoder_folder ALL DEPENDS ${copy})
endif()
