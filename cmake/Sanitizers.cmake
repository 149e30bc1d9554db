if(PELTO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # GCC 12's sanitizer instrumentation makes -Wmaybe-uninitialized report
  # false positives inside <regex> and <functional>; the normal build keeps it.
  add_compile_options(-Wno-maybe-uninitialized)
endif()
