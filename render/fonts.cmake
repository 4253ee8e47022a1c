# The interface's two fonts, cut at build time to the glyphs the game draws: the rounded text
# face and the icon glyphs that content/ui/icons.json names, into UI_FONT_DIR.
set(UI_TEXT_FONT /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf)
set(UI_ICON_FONT /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf)
set(UI_ICON_TABLE ${CARGOTOWN_ROOT}/content/ui/icons.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${UI_ICON_TABLE})
file(READ ${UI_ICON_TABLE} icon_json)
string(JSON icon_count LENGTH "${icon_json}" icons)
math(EXPR icon_last "${icon_count} - 1")
set(icon_unicodes "")
foreach(i RANGE ${icon_last})
  string(JSON icon_name MEMBER "${icon_json}" icons ${i})
  string(JSON icon_glyph GET "${icon_json}" icons ${icon_name} glyph)
  list(APPEND icon_unicodes "U+${icon_glyph}")
endforeach()
list(REMOVE_DUPLICATES icon_unicodes)
list(JOIN icon_unicodes "," icon_unicodes)
find_program(PYFTSUBSET pyftsubset REQUIRED)
add_custom_command(
  OUTPUT ${UI_FONT_DIR}/ui.ttf ${UI_FONT_DIR}/icons.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${UI_FONT_DIR}
  COMMAND ${PYFTSUBSET} ${UI_TEXT_FONT} --unicodes=U+0020-007E,U+00A0-00FF,U+2026,U+202F
          --output-file=${UI_FONT_DIR}/ui.ttf
  COMMAND ${PYFTSUBSET} ${UI_ICON_FONT} --unicodes=${icon_unicodes}
          --output-file=${UI_FONT_DIR}/icons.ttf
  DEPENDS ${UI_TEXT_FONT} ${UI_ICON_FONT} ${UI_ICON_TABLE}
  COMMENT "Cutting the interface fonts to the glyphs the game draws")
add_custom_target(ui_fonts DEPENDS ${UI_FONT_DIR}/ui.ttf ${UI_FONT_DIR}/icons.ttf)
