#pragma once

/// Registers every template built in code and every resource loader the game needs
/// (template documents, the level catalogue), and names the component types documents
/// may use. Call once at start-up, and again after Resources::Reset in tests.
void RegisterContent();
