OBJECT F : TFuzzForm
  Caption = 'x'#$41 + 'y'
  object TFuzzPart
  END
End