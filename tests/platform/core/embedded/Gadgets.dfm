object frmGadgets: TGadgetForm
  object gadget: TGadget
    Size = 7
  end
end
