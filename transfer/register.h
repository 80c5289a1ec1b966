#pragma once
// The windows of the transfer files: the import dialog, its folder chooser and progress window.
void registerTransferForms();
