# The browser side of pelto_add_program (cmake/PeltoProgram.cmake): a
# program of one's own as a page in a folder of its own,
# <current binary dir>/NAME/ (build-web/samples/NAME/ for the samples):
# index.html made from program_page.html.in, the viewer's page.css, page.js,
# query.js and controls.js beside it, and the program as pelto.js,
# pelto.wasm and (with ASSETS) pelto.data, the names page.js loads. The
# program links with the viewer's settings and its Asyncify list is derived
# in the same two links (web/CMakeLists.txt): the page takes the same query
# (time, frames, keys, stats) and shows failures in the same message panel.
set_property(GLOBAL PROPERTY PELTO_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})

# pelto_page_text(OUT text): the text as HTML shows it.
function(pelto_page_text out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# pelto_add_program_page(NAME SOURCES ... [ASSETS ...] PAGE_TITLE text
#                        PAGE_TEXT text PAGE_KEYS "key:what it does"...)
function(pelto_add_program_page name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "PAGE_TITLE;PAGE_TEXT" "SOURCES;ASSETS;PAGE_KEYS")
  get_property(web GLOBAL PROPERTY PELTO_WEB_DIR)
  get_property(link_options GLOBAL PROPERTY PELTO_WASM_LINK_OPTIONS)
  # Each key a program may read: its label, its spoken name, its pad.
  set(key_left "←|Left|move")
  set(key_right "→|Right|move")
  set(key_up "↑|Up|move")
  set(key_down "↓|Down|move")
  set(key_a "A|A|action")
  set(key_z "Z|Z|action")
  set(key_space "Space|Space|action")
  set(key_escape "Esc|Escape|action")
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name})

  # The legend and the on-screen keys, in the order given.
  set(PAGE_LEGEND "")
  set(PAGE_MOVE_PAD "")
  set(PAGE_ACTION_PAD "")
  foreach(entry ${ARG_PAGE_KEYS})
    string(FIND "${entry}" ":" colon)
    if(colon LESS 1)
      message(FATAL_ERROR "pelto_add_program(${name}): PAGE_KEYS \"${entry}\" is not KEY:what it does")
    endif()
    string(SUBSTRING "${entry}" 0 ${colon} key)
    math(EXPR after "${colon} + 1")
    string(SUBSTRING "${entry}" ${after} -1 action)
    if(NOT DEFINED key_${key})
      message(FATAL_ERROR "pelto_add_program(${name}): PAGE_KEYS \"${key}\" is none of "
                          "left right up down a z space escape")
    endif()
    string(REPLACE "|" ";" shape "${key_${key}}")
    list(GET shape 0 label)
    list(GET shape 1 spoken)
    list(GET shape 2 pad)
    if(PAGE_LEGEND)
      string(APPEND PAGE_LEGEND " · ")
    endif()
    pelto_page_text(action "${action}")
    string(APPEND PAGE_LEGEND "<kbd>${label}</kbd> ${action}")
    set(button "<button type=\"button\" tabindex=\"-1\" data-key=\"${key}\" aria-label=\"${spoken}\" aria-pressed=\"false\">${label}</button>")
    if(pad STREQUAL "move")
      string(APPEND PAGE_MOVE_PAD "\n  ${button}")
    else()
      string(APPEND PAGE_ACTION_PAD "\n  ${button}")
    endif()
  endforeach()
  set(PAGE_NAME ${name})
  pelto_page_text(PAGE_TITLE "${ARG_PAGE_TITLE}")
  pelto_page_text(PAGE_TEXT "${ARG_PAGE_TEXT}")
  set(PAGE_DATA_PRELOAD "")
  if(ARG_ASSETS)
    set(PAGE_DATA_PRELOAD "<link rel=\"preload\" href=\"pelto.data\" as=\"fetch\" crossorigin>\n")
  endif()
  configure_file(${web}/program_page.html.in ${folder}/index.html @ONLY)
  foreach(file page.css page.js query.js controls.js)
    configure_file(${web}/${file} ${folder}/${file} COPYONLY)
  endforeach()

  # The program's objects, linked twice: once for the Asyncify advice, once
  # for the page.
  add_library(${name}_objects OBJECT ${ARG_SOURCES})
  pelto_warnings(${name}_objects)
  target_link_libraries(${name}_objects PRIVATE pelto_platform_headers)
  set(libraries pelto_main pelto_d3dx9 pelto_crt)

  set(advice ${CMAKE_CURRENT_BINARY_DIR}/${name}_asyncify_advice.txt)
  set(only ${CMAKE_CURRENT_BINARY_DIR}/${name}_asyncify_only.txt)
  add_executable(${name}_asyncify_advice $<TARGET_OBJECTS:${name}_objects>)
  target_link_libraries(${name}_asyncify_advice PRIVATE ${libraries})
  set_target_properties(${name}_asyncify_advice PROPERTIES SUFFIX ".js"
    RULE_LAUNCH_LINK "${web}/asyncify_advice_link.sh ${advice}")
  target_link_options(${name}_asyncify_advice PRIVATE ${link_options}
    -sASYNCIFY_ADVISE -sASYNCIFY_IGNORE_INDIRECT --profiling-funcs)
  add_custom_command(TARGET ${name}_asyncify_advice POST_BUILD
    COMMAND ${PELTO_WASM_DIS} $<TARGET_FILE_DIR:${name}_asyncify_advice>/${name}_asyncify_advice.wasm
            -o ${CMAKE_CURRENT_BINARY_DIR}/${name}_asyncify_advice.wat
    COMMAND ${PELTO_PYTHON3} ${web}/asyncify_only.py ${advice}
            ${CMAKE_CURRENT_BINARY_DIR}/${name}_asyncify_advice.wat ${only}
    BYPRODUCTS ${only} ${CMAKE_CURRENT_BINARY_DIR}/${name}_asyncify_advice.wat
    VERBATIM)

  add_executable(${name} $<TARGET_OBJECTS:${name}_objects>)
  target_link_libraries(${name} PRIVATE ${libraries})
  add_dependencies(${name} ${name}_asyncify_advice)
  set_target_properties(${name} PROPERTIES OUTPUT_NAME pelto SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${folder}
    RULE_LAUNCH_LINK "${web}/asyncify_checked_link.sh")
  # Each asset by its name, in the working directory /; a relative path is
  # the calling folder's.
  set(preloads "")
  set(assets "")
  foreach(asset ${ARG_ASSETS})
    get_filename_component(asset ${asset} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(asset_name ${asset} NAME)
    list(APPEND preloads "SHELL:--preload-file ${asset}@/${asset_name}")
    list(APPEND assets ${asset})
  endforeach()
  target_link_options(${name} PRIVATE ${link_options} -sASYNCIFY_ONLY=@${only}
    "SHELL:--pre-js ${web}/pre.js" ${preloads})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${only} ${web}/pre.js ${assets})
endfunction()
