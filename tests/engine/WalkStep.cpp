/*
 * Routes the kStep messages that StepDialog posts to itself into OnStep.
 */
#include "WalkStep.h"

BEGIN_MESSAGE_MAP(StepDialog, CQuorbelDlg)
  ON_MESSAGE(kStep, OnStep)
END_MESSAGE_MAP()
