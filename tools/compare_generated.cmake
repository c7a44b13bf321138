# Runs a generator into a scratch folder and checks that every file it made is byte for byte the
# one committed. Used by the regeneration tests of the tools:
#   cmake -DCOMMAND=<tool;args...> -DGENERATED=<dir> -DCOMMITTED=<dir> -DFILES=<a;b;...> -P this
file(REMOVE_RECURSE ${GENERATED})
file(MAKE_DIRECTORY ${GENERATED})
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${status}")
endif()
foreach(name ${FILES})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${GENERATED}/${name} ${COMMITTED}/${name}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${name} differs from the committed file: regenerate it (see the tool's README)")
  endif()
endforeach()
