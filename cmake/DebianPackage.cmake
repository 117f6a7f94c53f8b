# The Debian package (cpack -G DEB in the build folder): the programs, their manual pages and the
# package's documents, with the dependencies that dpkg-shlibdeps finds plus the system's FFmpeg.
include(GNUInstallDirs)
set(TESSELBROOK_MAINTAINER "Quorvane <tesselbrook@example.com>" CACHE STRING
    "Who answers for the Debian package")

# The programs' tables of addresses are made read-only once they are loaded, as Debian builds its
# own programs.
foreach(program tesselbrook tesselbrook-cli)
  target_link_options(${program} PRIVATE LINKER:-z,relro,-z,now)
endforeach()

# Debian keeps manual pages and the changelog compressed, without a time stamp in them.
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(compressed ${CMAKE_BINARY_DIR}/packaging)
set(compressed_files)
function(tesselbrook_gzip source name)
  add_custom_command(OUTPUT ${compressed}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${compressed}/${name}
    COMMAND gzip -9nf ${compressed}/${name}
    DEPENDS ${source}
    COMMENT "Compressing ${name}")
  set(compressed_files ${compressed_files} ${compressed}/${name}.gz PARENT_SCOPE)
endfunction()
foreach(page tesselbrook tesselbrook-cli)
  configure_file(${packaging}/${page}.1.in ${compressed}/source/${page}.1 @ONLY)
  tesselbrook_gzip(${compressed}/source/${page}.1 ${page}.1)
  install(FILES ${compressed}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
tesselbrook_gzip(${packaging}/changelog changelog)
add_custom_target(tesselbrook_package_documents ALL DEPENDS ${compressed_files})
set(documents ${CMAKE_INSTALL_DATADIR}/doc/tesselbrook)
install(FILES ${compressed}/changelog.gz ${packaging}/copyright DESTINATION ${documents})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tesselbrook)
set(CPACK_PACKAGE_VENDOR Quorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TESSELBROOK_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert videos for Sony game consoles and handhelds")
set(CPACK_PACKAGE_DESCRIPTION
    "Tesselbrook converts a batch of video files into MP4 files (H.264 video,
AAC audio) that Sony game consoles and handhelds play, with six fixed presets:
PS3 1080p, PS3 720p, PS3 PAL, PS3 NTSC, PSP and PS Vita. It runs FFmpeg for
each file and shows each file's status and the batch's progress. A command-line
program, tesselbrook-cli, converts the same way without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TESSELBROOK_WEBSITE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: the encoder is a program, and the window needs one of Qt's
# display plugins, which Qt only recommends. The sans font with the classic metrics keeps the
# window's texts at their widths.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation2)
include(CPack)
