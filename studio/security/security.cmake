target_sources(roulette_studio PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AddressPrefix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OperatorSecrets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OwnerOnlyFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PasswordHasher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerIds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QueryRedactor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SecretRandom.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TlsListener.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TlsMaterial.cpp
)
