object A: TFuzzForm
  object formField: TFuzzPart
  end
end
