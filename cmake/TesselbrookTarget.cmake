# Warnings and, on request (TESSELBROOK_SANITIZE), sanitizers for one of our targets. A program
# that plays another's part in the tests (NO_SANITIZERS) gets the warnings alone.
function(tesselbrook_target target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "NO_SANITIZERS" "" "")
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(TESSELBROOK_SANITIZE AND NOT ARG_NO_SANITIZERS)
    # Every report is an error that ends the program, not a warning to read past.
    target_compile_options(${target} PRIVATE -fsanitize=${TESSELBROOK_SANITIZE}
                                             -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=${TESSELBROOK_SANITIZE})
  endif()
endfunction()
