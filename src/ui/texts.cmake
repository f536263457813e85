# The built-in language and style documents are the files under data/, embedded at build time.
function(roulette_embed_document input function output)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DFUNCTION=${function}
                -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed/EmbedResource.cmake
        DEPENDS ${input} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed/EmbedResource.cmake
        COMMENT "Embedding ${input}"
        VERBATIM)
    target_sources(roulette_base PRIVATE ${output})
endfunction()

roulette_embed_document(${PROJECT_SOURCE_DIR}/data/language.xml embeddedLanguageXml
    ${CMAKE_CURRENT_BINARY_DIR}/embedded/LanguageDocument.cpp)
roulette_embed_document(${PROJECT_SOURCE_DIR}/data/style.xml embeddedStyleXml
    ${CMAKE_CURRENT_BINARY_DIR}/embedded/StyleDocument.cpp)

target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Language.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LanguageOverlay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Style.cpp)
