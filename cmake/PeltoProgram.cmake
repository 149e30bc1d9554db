# pelto_add_program(NAME SOURCES file... [ASSETS file...] [PAGE_TITLE text]
#                   [PAGE_TEXT text] [PAGE_KEYS "key:what it does"...])
#
# An ordinary Win32 / Direct3D 9 program, built from the same sources for
# whichever platform the build is configured for, warnings as errors:
#   - Linux: NAME, against pelto's <windows.h>, <d3d9.h> and <d3dx9.h>; the
#     platform's main() calls the program's WinMain.
#   - Windows (a mingw-w64 build, cmake/mingw-w64-x86_64.cmake): NAME.exe,
#     a GUI program against the real headers and import libraries.
#   - The browser (Emscripten): a page in a folder of its own,
#     <build>/samples/NAME/ (web/program_page.cmake).
# ASSETS are files the program opens by name in its working directory (a
# relative path is the calling folder's): on Linux and Windows it runs where
# they are; in the browser they are packed beside the page, in its working
# directory /. PAGE_TITLE and PAGE_TEXT head
# the page; PAGE_KEYS are the keys the program reads (each of left right up
# down a z space escape, with what it does there), which the page shows in
# its legend and as on-screen keys. The PAGE_ arguments matter to the
# browser build only.
function(pelto_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "PAGE_TITLE;PAGE_TEXT" "SOURCES;ASSETS;PAGE_KEYS")
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "pelto_add_program(${name}): no SOURCES")
  endif()
  if(EMSCRIPTEN)
    if(NOT COMMAND pelto_add_program_page)
      message(FATAL_ERROR "pelto_add_program(${name}): the page support (web/) is not loaded")
    endif()
    pelto_add_program_page(${name} SOURCES ${ARG_SOURCES} ASSETS ${ARG_ASSETS}
      PAGE_TITLE "${ARG_PAGE_TITLE}" PAGE_TEXT "${ARG_PAGE_TEXT}" PAGE_KEYS ${ARG_PAGE_KEYS})
    return()
  endif()
  add_executable(${name} WIN32 ${ARG_SOURCES})
  pelto_warnings(${name})
  if(WIN32)
    # The real libraries: d3dx9 is d3dx9_43.dll, winmm holds timeGetTime,
    # gdi32 GetStockObject.
    target_link_libraries(${name} PRIVATE d3d9 d3dx9 user32 gdi32 winmm kernel32)
    if(MINGW)
      # No MinGW runtime DLLs beside the program: only system and DirectX DLLs.
      target_link_options(${name} PRIVATE -static-libgcc -static-libstdc++ -Wl,--fatal-warnings)
    endif()
  else()
    target_link_libraries(${name} PRIVATE pelto_main pelto_d3dx9 pelto_crt pelto_platform_headers)
  endif()
endfunction()
