# SPDX-License-Identifier: MIT
# Makes the MSI with wixl. An MSI's product code must be new for each
# version and its package code new for each different package; both are
# name-based UUIDs (SHA-1) of the version and of the files' content. wixl
# draws the package code at random and stamps the summary with the time, so
# the package code is set afterwards (msibuild), and under SOURCE_DATE_EPOCH
# both run at that time (faketime): the same sources give the same MSI, byte
# for byte.
#   cmake -DWIXL=... -DWXS=... -DOUTPUT=... -DVERSION=... -DPUBLISHER=... -DHOMEPAGE=... -DICON=...
#         -DFILES=... -P make_msi.cmake
# (all paths absolute; FILES names a file of the shipped files, a line
# "SOURCE|NAME" each, as win32/CMakeLists.txt writes it).
set(namespace 53FBB09F-9713-43C4-A8E6-A21F3C97B0D6)
file(STRINGS ${FILES} shipped)
set(staged_pairs "${WXS}|orvalis.wxs" "${ICON}|orvalis.ico" ${shipped})
set(content "${VERSION}")
foreach(pair ${staged_pairs})
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  file(SHA256 ${from} hash)
  string(APPEND content " ${hash}")
endforeach()
string(UUID product_code NAMESPACE ${namespace} NAME "product ${VERSION}" TYPE SHA1 UPPER)
string(UUID package_code NAMESPACE ${namespace} NAME "package ${content}" TYPE SHA1 UPPER)
# wixl takes the files by names relative to the source it reads.
set(staging ${OUTPUT}.files)
file(REMOVE_RECURSE ${staging})
file(MAKE_DIRECTORY ${staging})
foreach(pair ${staged_pairs})
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  file(COPY_FILE ${from} ${staging}/${to})
endforeach()
set(at_release_time)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  # The cabinet keeps each file's time.
  file(GLOB staged ${staging}/*)
  execute_process(COMMAND touch -d @$ENV{SOURCE_DATE_EPOCH} ${staged} COMMAND_ERROR_IS_FATAL ANY)
  find_program(FAKETIME faketime REQUIRED)
  execute_process(COMMAND date -u -d @$ENV{SOURCE_DATE_EPOCH} "+%Y-%m-%d %H:%M:%S"
                  OUTPUT_VARIABLE release_time OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(at_release_time ${FAKETIME} -f "@${release_time}")
endif()
get_filename_component(msibuild ${WIXL} DIRECTORY)
execute_process(
  COMMAND ${at_release_time} ${WIXL} -a x64 -o ${OUTPUT} -D Version=${VERSION}
          -D ProductCode=${product_code} -D Publisher=${PUBLISHER} -D Homepage=${HOMEPAGE}
          orvalis.wxs
  COMMAND_ERROR_IS_FATAL ANY
  WORKING_DIRECTORY ${staging})
execute_process(
  COMMAND ${at_release_time} ${msibuild}/msibuild ${OUTPUT} -s "Orvalis ${VERSION}" "${PUBLISHER}" "x64;1033"
          "{${package_code}}"
  COMMAND_ERROR_IS_FATAL ANY)
