object frmPassword: TfrmPassword
  Left = 296
  Top = 238
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'Password'
  ClientHeight = 97
  ClientWidth = 249
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = True
  Position = poScreenCenter
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 8
    Top = 8
    Width = 233
    Height = 25
    AutoSize = False
    Caption = 
      'Please enter your password in the box below and Press <Enter>. P' +
      'ress <Esc> to cancel.'
    WordWrap = True
  end
  object txtPassword: TEdit
    Left = 8
    Top = 40
    Width = 113
    Height = 21
    PasswordChar = '*'
    TabOrder = 0
  end
  object butOK: TButton
    Left = 48
    Top = 64
    Width = 73
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
    OnClick = butOKClick
  end
  object butCancel: TButton
    Left = 128
    Top = 64
    Width = 73
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 2
    OnClick = butCancelClick
  end
end
