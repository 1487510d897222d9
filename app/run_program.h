#pragma once

#include "platform/application.h"

#include <functional>
#include <memory>

using ApplicationFactory = std::function<std::unique_ptr<TApplication>()>;

// One run of the program, in its fixed order: the database session is started (its failures
// are reported and ignored), the RDA profile is loaded, then the application object is made
// and run, and destroyed. Returns the run's result; an exception that ends the run is shown in
// a box titled "Exception" and gives -1. The Qt application object must exist already.
int RunProgram(const ApplicationFactory& makeApplication);
