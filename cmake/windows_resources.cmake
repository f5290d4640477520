# Every Windows program of ours carries an application manifest (long paths,
# the Windows versions it is made for, no elevation) and a version resource
# with the project's version, which Explorer's file properties show.
function(kora_add_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  set(KORA_RESOURCE_PROGRAM ${target})
  set(KORA_RESOURCE_DESCRIPTION "${description}")
  set(KORA_RESOURCE_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program.manifest.in ${KORA_RESOURCE_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program.rc.in
    ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
endfunction()
