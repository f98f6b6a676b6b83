# Warnings applied per target of our own; third-party code is left as it is.
function(lumora_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wshadow -Wsuggest-override -Werror=return-type)
endfunction()
