if(DIAG_SANITIZE STREQUAL "address")
  # vptr checks need type information the plug-in keeps hidden, so they stay off.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr)
elseif(DIAG_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT DIAG_SANITIZE STREQUAL "")
  message(FATAL_ERROR "Unknown DIAG_SANITIZE value '${DIAG_SANITIZE}'")
endif()
