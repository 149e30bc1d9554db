/*
 * Plugs device setup on m_hwnd, drawing and teardown into the loop of AppBase::Run.
 */
#include "app/viewer_app.h"

#include "app/frame.h"
#include "render/device.h"

ViewerApp::~ViewerApp() = default;

bool ViewerApp::Init() { return SetupDevice(m_hwnd); }

void ViewerApp::Cleanup() { TeardownDevice(); }

void ViewerApp::Frame() { RenderFrame(); }
