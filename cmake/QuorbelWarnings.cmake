# Warnings for our own code. Included after the dependencies are defined, so
# that minizip and GoogleTest are built with their own flags only.
add_compile_options(-Wall -Wextra)
if(QUORBEL_WERROR)
  add_compile_options(-Werror)
endif()
