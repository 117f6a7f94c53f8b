# Fetches a Windows program from a published npm package (the FFmpeg build the release carries,
# the ffprobe the Windows tests use), checks it against the package's published integrity and
# copies it where the build's programs find it. Run at build time as a script:
#   cmake -DNPM=... -DPACKAGE=@scope/name@version -DINTEGRITY=sha512-... -DPROGRAM=ffmpeg.exe
#         -DCACHE=folder -DRUN_COPY=file -DSTAMP=file
#         [-DSTAGE=folder -DLICENSE=file -DNOTE_IN=file -DFALLBACK_NOTE=file]
#         -P FetchNpmProgram.cmake
# With STAGE, that folder becomes the install's ffmpeg\ folder: the program, the GPL's text and a
# note on the build. The tarball is kept in CACHE, so a rebuild does not fetch it again. When it
# cannot be fetched or does not match its published integrity, the build says so, STAGE gets the
# note that asks the user for an FFmpeg build instead, and everything else still builds.

# npm pack's file name: "@scope/name@1.0" gives "scope-name-1.0.tgz".
string(REGEX REPLACE "^@" "" tarball_name "${PACKAGE}")
string(REGEX REPLACE "@([^@]*)$" "-\\1" tarball_name "${tarball_name}")
string(REPLACE "/" "-" tarball_name "${tarball_name}.tgz")
set(tarball "${CACHE}/${tarball_name}")

# "sha512-<base64>" of a file, as npm publishes it.
function(npm_integrity file out)
  file(SHA512 "${file}" hex)
  string(LENGTH "${hex}" length)
  set(bytes "")
  # Hex to base64, three bytes at a time.
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  set(text "")
  set(at 0)
  while(at LESS length)
    math(EXPR left "${length} - ${at}")
    if(left GREATER_EQUAL 6)
      string(SUBSTRING "${hex}" ${at} 6 chunk)
      set(pad 0)
    elseif(left EQUAL 4)
      string(SUBSTRING "${hex}" ${at} 4 chunk)
      set(chunk "${chunk}00")
      set(pad 1)
    else()
      string(SUBSTRING "${hex}" ${at} 2 chunk)
      set(chunk "${chunk}0000")
      set(pad 2)
    endif()
    math(EXPR value "0x${chunk}")
    foreach(shift 18 12 6 0)
      math(EXPR index "(${value} >> ${shift}) & 63")
      string(SUBSTRING "${alphabet}" ${index} 1 letter)
      string(APPEND text "${letter}")
    endforeach()
    if(pad GREATER 0)
      string(LENGTH "${text}" text_length)
      math(EXPR keep "${text_length} - ${pad}")
      string(SUBSTRING "${text}" 0 ${keep} text)
      foreach(i RANGE 1 ${pad})
        string(APPEND text "=")
      endforeach()
    endif()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${out} "sha512-${text}" PARENT_SCOPE)
endfunction()

function(give_up why)
  file(REMOVE "${RUN_COPY}" "${STAMP}")
  if(NOT STAGE)
    message(WARNING "${PROGRAM} (${PACKAGE}) is not in this build: ${why}\n"
                    "The tests that need it are skipped.")
    return()
  endif()
  message(WARNING "The bundled FFmpeg (${PACKAGE}) is not in this build: ${why}\n"
                  "The install's ffmpeg\\ folder holds only a note asking for an FFmpeg build.")
  file(REMOVE_RECURSE "${STAGE}")
  file(MAKE_DIRECTORY "${STAGE}")
  file(COPY_FILE "${FALLBACK_NOTE}" "${STAGE}/README.txt")
endfunction()

file(MAKE_DIRECTORY "${CACHE}")
if(NOT EXISTS "${tarball}")
  if(NOT NPM)
    give_up("npm was not found (Debian's package npm provides it).")
    return()
  endif()
  message(STATUS "Fetching ${PACKAGE} from the npm registry")
  execute_process(COMMAND "${NPM}" pack "${PACKAGE}" --silent
                  WORKING_DIRECTORY "${CACHE}"
                  RESULT_VARIABLE fetched OUTPUT_VARIABLE npm_output ERROR_VARIABLE npm_output
                  TIMEOUT 600)
  if(NOT fetched EQUAL 0 OR NOT EXISTS "${tarball}")
    file(REMOVE "${tarball}")
    give_up("npm pack failed (${fetched}):\n${npm_output}")
    return()
  endif()
endif()

npm_integrity("${tarball}" actual)
if(NOT actual STREQUAL INTEGRITY)
  # Kept aside, not used: the next build fetches again.
  file(RENAME "${tarball}" "${tarball}.mismatch")
  give_up("the downloaded package does not match its published integrity\n  expected ${INTEGRITY}\n  got      ${actual}")
  return()
endif()

set(unpacked "${CACHE}/unpacked")
file(REMOVE_RECURSE "${unpacked}")
file(ARCHIVE_EXTRACT INPUT "${tarball}" DESTINATION "${unpacked}" PATTERNS package/${PROGRAM})
if(NOT EXISTS "${unpacked}/package/${PROGRAM}")
  give_up("the package holds no ${PROGRAM}")
  return()
endif()

if(STAGE)
  file(REMOVE_RECURSE "${STAGE}")
  file(MAKE_DIRECTORY "${STAGE}")
  file(COPY_FILE "${unpacked}/package/${PROGRAM}" "${STAGE}/${PROGRAM}")
  # The package states its licence ("GPLv3") but carries no text of it: the GPL's own text goes
  # beside the program, with Windows line ends.
  file(READ "${LICENSE}" license_text)
  string(REPLACE "\n" "\r\n" license_text "${license_text}")
  file(WRITE "${STAGE}/COPYING.GPLv3.txt" "${license_text}")
  configure_file("${NOTE_IN}" "${STAGE}/README.txt" @ONLY NEWLINE_STYLE CRLF)
endif()
# The build's own programs find it there, as the installed ones do.
get_filename_component(run_folder "${RUN_COPY}" DIRECTORY)
file(MAKE_DIRECTORY "${run_folder}")
file(COPY_FILE "${unpacked}/package/${PROGRAM}" "${RUN_COPY}" ONLY_IF_DIFFERENT)
file(REMOVE_RECURSE "${unpacked}")
# Written only when all went well: a build after a failed fetch tries again.
file(TOUCH "${STAMP}")
