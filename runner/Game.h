#pragma once
/// \file
/// Everything a game's own files use, in one include: the form a game derives from (TLumoform)
/// and its sprites (TDDSprite), the tables its form publishes its handlers and sprite fields in
/// (LUMO_CLASS_INFO, published::Handler, published::FieldOf), the application (Application,
/// CreateForm), the fields it adds to the trace (TTraceFields), the key codes its key handler
/// compares (VK_SPACE, ...), the run-time's random numbers (Random, RandSeed) and the program
/// runner its main hands itself to (TProgram, RunProgram).
///
///     #include "runner/Game.h"
///
/// The per-folder headers it gathers stay installed for a file that wants less.
#include "host/Lumoform.h"
#include "host/TraceFields.h"
#include "platform/display/DisplayBackend.h"
#include "platform/forms/Application.h"
#include "platform/rtl/Published.h"
#include "platform/rtl/Random.h"
#include "runner/Runner.h"
#include "sprite/DDSprite.h"
