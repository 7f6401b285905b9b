# Files of the program folder that the build makes from sources in data/.

# Keyboard layouts: a picture and an attribute map become a 1920-byte image.
# Every layout but the US one (IBMPCRN, which types as the configuration's
# shift table says) brings NAME.CHR, what its keys type, copied beside it.
set(FINGERLY_KEYBOARD_LAYOUTS IBMPCRN UK GERMAN FRENCH SPANISH DVORAK COLEMAK)
set(FINGERLY_LAYOUT_CHARACTERS UK GERMAN FRENCH SPANISH DVORAK COLEMAK)
add_executable(make_layout ${PROJECT_SOURCE_DIR}/tools/make_layout.cpp)
target_link_libraries(make_layout PRIVATE fingerly_dos)

set(keyboard_layouts)
foreach(layout ${FINGERLY_KEYBOARD_LAYOUTS})
  set(picture ${PROJECT_SOURCE_DIR}/data/keyboard/${layout}.txt)
  set(attributes ${PROJECT_SOURCE_DIR}/data/keyboard/${layout}.attr)
  set(image ${FINGERLY_PROGRAM_DIR}/${layout}.KEY)
  add_custom_command(OUTPUT ${image}
    COMMAND make_layout ${picture} ${attributes} ${image}
    DEPENDS make_layout ${picture} ${attributes}
    COMMENT "Keyboard layout ${layout}.KEY")
  list(APPEND keyboard_layouts ${image})
endforeach()
foreach(layout ${FINGERLY_LAYOUT_CHARACTERS})
  set(characters ${PROJECT_SOURCE_DIR}/data/keyboard/${layout}.CHR)
  set(copy ${FINGERLY_PROGRAM_DIR}/${layout}.CHR)
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E copy ${characters} ${copy}
    DEPENDS ${characters}
    COMMENT "Keyboard characters ${layout}.CHR")
  list(APPEND keyboard_layouts ${copy})
endforeach()
add_custom_target(keyboard_layouts DEPENDS ${keyboard_layouts})
add_dependencies(program_folder keyboard_layouts)

# Help: the shipped help source is copied into the program folder and
# compiled there into FINGERLY.HLP by the program's own help compiler, so the
# shipped help file is always the compiled shipped source.
set(help_source ${PROJECT_SOURCE_DIR}/data/program/FINGERLY.TXT)
set(help_copy ${FINGERLY_PROGRAM_DIR}/FINGERLY.TXT)
set(help_file ${FINGERLY_PROGRAM_DIR}/FINGERLY.HLP)
add_custom_command(OUTPUT ${help_file}
  COMMAND ${CMAKE_COMMAND} -E copy ${help_source} ${help_copy}
  COMMAND fingerly --compile-help ${help_copy}
  DEPENDS fingerly ${help_source}
  BYPRODUCTS ${help_copy}
  COMMENT "Help file FINGERLY.HLP")
add_custom_target(help_file DEPENDS ${help_file})
add_dependencies(program_folder help_file)

# Word lists of Adaptive Practice: copied as they are.
file(GLOB word_list_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/words/*.WRD)
set(word_lists)
foreach(source ${word_list_sources})
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${FINGERLY_PROGRAM_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${FINGERLY_PROGRAM_DIR}/${name}
    DEPENDS ${source}
    COMMENT "Word list ${name}")
  list(APPEND word_lists ${FINGERLY_PROGRAM_DIR}/${name})
endforeach()
add_custom_target(word_lists DEPENDS ${word_lists})
add_dependencies(program_folder word_lists)
