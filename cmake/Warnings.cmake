# Every target of ours compiles with warnings as errors.
function(pelto_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /WX)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wshadow)
  endif()
endfunction()
