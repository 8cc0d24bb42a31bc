object A: TFuzzForm
  object x: TFuzzPart
    FrameList.Data = {FF7F00}
    OnPoke = FormCreate
  end
end
