object frmChangePassword: TfrmChangePassword
  Left = 296
  Top = 226
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'Change Password'
  ClientHeight = 121
  ClientWidth = 249
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = True
  Position = poScreenCenter
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 8
    Top = 10
    Width = 68
    Height = 13
    Caption = 'Old Password:'
  end
  object Label2: TLabel
    Left = 8
    Top = 34
    Width = 74
    Height = 13
    Caption = 'New Password:'
  end
  object Label3: TLabel
    Left = 8
    Top = 58
    Width = 108
    Height = 13
    Caption = 'Retype new password:'
  end
  object txtOld: TEdit
    Left = 120
    Top = 8
    Width = 121
    Height = 21
    PasswordChar = '*'
    TabOrder = 0
    OnChange = txtOldChange
  end
  object txtNew1: TEdit
    Left = 120
    Top = 32
    Width = 121
    Height = 21
    Color = clSilver
    Enabled = False
    PasswordChar = '*'
    TabOrder = 1
    OnChange = txtNewChange
  end
  object txtNew2: TEdit
    Left = 120
    Top = 56
    Width = 121
    Height = 21
    Color = clSilver
    Enabled = False
    PasswordChar = '*'
    TabOrder = 2
    OnChange = txtNewChange
  end
  object butOK: TButton
    Left = 48
    Top = 88
    Width = 73
    Height = 25
    Caption = 'OK'
    Default = True
    Enabled = False
    TabOrder = 3
    OnClick = butOKClick
  end
  object butCancel: TButton
    Left = 128
    Top = 88
    Width = 73
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    TabOrder = 4
    OnClick = butCancelClick
  end
end
