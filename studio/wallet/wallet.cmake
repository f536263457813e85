target_sources(roulette_studio PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BetBatch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BetBook.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BetQueue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FreePlayerCap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Money.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SessionStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Wallet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WalletDatabase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WalletPlayerDirectory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WalletSettledWinnings.cpp
)
