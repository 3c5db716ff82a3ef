#pragma once
/// \file
/// Reads a form definition (FormParser.h) into a root component, usually a form.
#include <string_view>

#include "platform/forms/FormParser.h"

namespace lumo {

class TComponent;
struct TClassInfo;

/// Reads the definition that Class declares (Text, named FileName in messages) into Root:
/// - the root object must name Class; its name becomes Root's name and its properties are Root's;
/// - `object Name: TClass` creates a component of that class owned by Root (the class is found
///   among the classes of Root's published fields, then among registered classes), names it,
///   stores it in Root's published field of that name, if any, and assigns its properties;
/// - `inherited Name: TClass` assigns properties to Root's existing component of that name;
/// - `A.B = v` assigns B of the object held by the object property A;
/// - a handler name binds the published method of that name on Root's actual class.
/// Any fault raises EReadError "FILE:LINE: ..."; what was created before it stays owned by Root.
void ReadFormDefinition(TComponent& Root, const TClassInfo& Class, std::string_view Text,
                        std::string_view FileName);

} // namespace lumo
