# Warnings and, on request, sanitizers for one of our targets.
function(tesselbrook_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(TESSELBROOK_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()
