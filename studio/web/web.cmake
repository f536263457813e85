target_sources(roulette_studio PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AccountLoginDelay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CasinoDocuments.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CasinoRoutes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FaultInjector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FreeLaunchBudget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HttpEndpoint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpDocuments.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HttpExchange.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HttpListener.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RateLimiter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RemoteLog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RequestLimiter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RequestLog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SessionCookie.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SiteRoutes.cpp
)
