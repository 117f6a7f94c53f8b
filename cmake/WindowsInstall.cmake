# What a Windows user gets: tesselbrook.exe (win32/ installs it with its sound\ folder) and
# tesselbrook-cli.exe with the encoder folder ffmpeg\ beside them, holding the FFmpeg build the
# release carries, its licence and a note on where it comes from.
install(TARGETS tesselbrook-cli RUNTIME DESTINATION .)

# The encoder: a published static 64-bit FFmpeg from the npm registry, fetched at build time and
# checked against the integrity the registry published for it.
set(TESSELBROOK_FFMPEG_PACKAGE "@ffmpeg-installer/win32-x64@4.1.0" CACHE STRING
    "npm package that carries the Windows FFmpeg")
set(TESSELBROOK_FFMPEG_INTEGRITY
    "sha512-Drt5u2vzDnIONf4ZEkKtFlbvwj6rI3kxw1Ck9fpudmtgaZIHD4ucsWB2lCZBXRxJgXR+2IMSti+4rtM4C4rXgg=="
    CACHE STRING "The package's published integrity")
find_program(TESSELBROOK_NPM npm)
find_file(TESSELBROOK_GPL3_TEXT GPL-3 PATHS /usr/share/common-licenses NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT TESSELBROOK_GPL3_TEXT)
  set(TESSELBROOK_GPL3_TEXT ${PROJECT_SOURCE_DIR}/LICENSE)
endif()
set(encoder_cache ${CMAKE_BINARY_DIR}/bundled-encoder)
set(encoder_stage ${encoder_cache}/ffmpeg)
set(encoder_stamp ${encoder_cache}/fetched.stamp)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows-ffmpeg-note.txt.in
               ${encoder_cache}/missing-note.txt @ONLY NEWLINE_STYLE CRLF)
add_custom_command(OUTPUT ${encoder_stamp}
  COMMAND ${CMAKE_COMMAND} -DNPM=${TESSELBROOK_NPM} -DPACKAGE=${TESSELBROOK_FFMPEG_PACKAGE}
          -DINTEGRITY=${TESSELBROOK_FFMPEG_INTEGRITY} -DCACHE=${encoder_cache}
          -DPROGRAM=ffmpeg.exe -DSTAGE=${encoder_stage} -DSTAMP=${encoder_stamp}
          -DRUN_COPY=${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/ffmpeg/ffmpeg.exe
          -DLICENSE=${TESSELBROOK_GPL3_TEXT}
          -DNOTE_IN=${CMAKE_CURRENT_LIST_DIR}/windows-ffmpeg-bundled.txt.in
          -DFALLBACK_NOTE=${encoder_cache}/missing-note.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/FetchNpmProgram.cmake
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/FetchNpmProgram.cmake
          ${CMAKE_CURRENT_LIST_DIR}/windows-ffmpeg-bundled.txt.in
  COMMENT "Fetching and checking the bundled FFmpeg"
  VERBATIM)
add_custom_target(bundled_encoder ALL DEPENDS ${encoder_stamp})
install(DIRECTORY ${encoder_stage}/ DESTINATION ffmpeg)
