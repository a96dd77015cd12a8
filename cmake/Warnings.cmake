# Our own targets build warning-free; third-party sources (grammars) do not use this.
function(bramblecourt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
