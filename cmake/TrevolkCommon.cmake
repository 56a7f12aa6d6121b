# One interface target with the language standard, warnings and Qt defines
# shared by every target of the project.
add_library(trevolk_common INTERFACE)
target_compile_features(trevolk_common INTERFACE cxx_std_20)
target_compile_definitions(trevolk_common INTERFACE
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH
  QT_NO_KEYWORDS
  TREVOLK_VERSION="${PROJECT_VERSION}")
target_compile_options(trevolk_common INTERFACE
  -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual)
if(TREVOLK_WERROR)
  target_compile_options(trevolk_common INTERFACE -Werror)
endif()
target_include_directories(trevolk_common INTERFACE ${PROJECT_SOURCE_DIR}/src)
