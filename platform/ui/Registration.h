#pragma once
// Makes the window layer's classes known to the form reader: TLabel, TEdit, TButton, TImage,
// TPanel and TTimer. Reading a form (TForm::LoadForm, LoadFormText) does it first; calling it
// again does nothing.

void RegisterUiClasses();
