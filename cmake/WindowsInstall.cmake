# What a Windows user copies: tesselbrook.exe (win32/ installs it with its sound\ folder) and
# tesselbrook-cli.exe with the encoder folder ffmpeg\ beside them, empty but for a note on which
# FFmpeg build to put there (no Windows FFmpeg can be built here).
install(TARGETS tesselbrook-cli RUNTIME DESTINATION .)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows-ffmpeg-note.txt.in
               ${CMAKE_BINARY_DIR}/ffmpeg-note/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/ffmpeg-note/README.txt DESTINATION ffmpeg)
