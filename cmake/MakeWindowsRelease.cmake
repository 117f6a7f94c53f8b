# Makes the Windows release from a built cross build: the install folder, the installer
# Tesselbrook-<version>-win64-setup.exe (Debian's makensis) and the portable
# Tesselbrook-<version>-win64.zip of the same folder. Run as a script:
#   cmake -DBUILD=folder -DRELEASE=folder -DVERSION=x.y -DNSI=file -DMAKENSIS=program
#         -DICON=file -DEXTENSIONS=".mov;.avi;..." -P MakeWindowsRelease.cmake

set(folder "${RELEASE}/Tesselbrook")
file(REMOVE_RECURSE "${folder}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${folder}"
                OUTPUT_QUIET RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "Installing into ${folder} failed")
endif()

# The installer packs exactly the install folder's files, and its uninstaller removes exactly
# those (and the folders they made, when empty), so nothing else in a chosen folder is touched.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/*")
list(SORT files)
set(packing "")
set(removals "")
set(folders "")
set(current_folder "-")
foreach(file IN LISTS files)
  get_filename_component(sub "${file}" DIRECTORY)
  string(REPLACE "/" "\\" windows_sub "${sub}")
  string(REPLACE "/" "\\" windows_file "${file}")
  if(NOT sub STREQUAL current_folder)
    set(current_folder "${sub}")
    if(sub STREQUAL "")
      string(APPEND packing "SetOutPath \"$INSTDIR\"\n")
    else()
      string(APPEND packing "SetOutPath \"$INSTDIR\\${windows_sub}\"\n")
      list(APPEND folders "${windows_sub}")
    endif()
  endif()
  string(APPEND packing "File \"${folder}/${file}\"\n")
  string(APPEND removals "Delete \"$INSTDIR\\${windows_file}\"\n")
endforeach()
string(APPEND packing "SetOutPath \"$INSTDIR\"\n")
# Inner folders before outer ones.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(sub IN LISTS folders)
  string(APPEND removals "RMDir \"$INSTDIR\\${sub}\"\n")
endforeach()

set(open_with "")
set(withdraw "")
foreach(extension IN LISTS EXTENSIONS)
  string(APPEND open_with "!insertmacro OfferOpenWith \"${extension}\"\n")
  string(APPEND withdraw "!insertmacro WithdrawOpenWith \"${extension}\"\n")
endforeach()

get_filename_component(script_folder "${NSI}" DIRECTORY)
file(WRITE "${script_folder}/files.nsh" "${packing}")
file(WRITE "${script_folder}/removals.nsh" "${removals}")
file(WRITE "${script_folder}/open_with.nsh" "${open_with}")
file(WRITE "${script_folder}/withdraw_open_with.nsh" "${withdraw}")

set(setup "${RELEASE}/Tesselbrook-${VERSION}-win64-setup.exe")
set(zip "${RELEASE}/Tesselbrook-${VERSION}-win64.zip")
file(REMOVE "${setup}" "${zip}")
if(NOT MAKENSIS)
  message(FATAL_ERROR "makensis was not found (Debian's package nsis provides it)")
endif()
execute_process(COMMAND "${MAKENSIS}" -V2 -NOCD "-DOUT_FILE=${setup}" "-DICON_FILE=${ICON}" "${NSI}"
                WORKING_DIRECTORY "${script_folder}" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "makensis failed on ${NSI}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip Tesselbrook
                WORKING_DIRECTORY "${RELEASE}" RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "Packing ${zip} failed")
endif()
