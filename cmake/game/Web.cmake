# lumo_add_game for the web: the page folder. Called from lumo_add_game, whose ARG_* it reads.
include_guard(GLOBAL)

function(lumo_game_web name)
    message(FATAL_ERROR "lumo_add_game(${name}): no page yet")
endfunction()
