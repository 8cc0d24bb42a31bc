object frmFuzz: TFuzzForm
  Caption = 'Tolvan Hallbrook Screen Saver'
  Tag = $1F
  object partOne: TFuzzPart
    Width = 640
    Caption = 
      'Please enter your password in the box below and Press <Enter>. P' +
      'ress <Esc> to cancel.'
    Visible = True
    Scale = 0.05
    Mode = mdTwo
    Color = clBlue
    Buddy = partTwo
    Font.Height = -33
    Font.Style = [fsBold]
    FrameList.Data = {
      0300414243}
    OnPoke = partPoke
    Lines.Strings = (
      'it'#39's'
      'a'#13#10'b')
    object partInner: TSprite
      Mode = mdThree
    end
  end
  object partTwo: TFuzzPart
    Buddy = partOne
  end
end
